// The shell page of the browser hosts (see HtmlShellPage.cpp).
#pragma once

#include <QString>

QString HtmlShellPage();
