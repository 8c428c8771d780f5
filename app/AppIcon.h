#pragma once

#include <QIcon>

// The program's icon, drawn in code: a quill-blue square with a white "Л".
QIcon AppIcon();
