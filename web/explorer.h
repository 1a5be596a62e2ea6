#pragma once
#include "frame/hosted_control.h"

// The browser panel, control 1000 of the main dialog: the site of the
// hosted web browser control.
class CExplorer1 : public CHostedControl {};
