/*
 * Defines the shell view's destructor out of line.
 */
#include "app/ShellView.h"

CShellView::~CShellView() = default;
