/*
 * Defines the dictionary view interface's destructor outside the class, with the default body.
 */
#include "views/ShellView.h"

CShellView::~CShellView() = default;
