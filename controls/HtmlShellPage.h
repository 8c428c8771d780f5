// The shell page of the browser hosts (see HtmlShellPage.cpp).
#pragma once

#include <QString>

QString HtmlShellPage();
// The content security policy of the shell page: scripts only from the program's resources,
// styles and images only from the program's folder.
QString ShellContentPolicy();
