#include "html/controls/hiddenformcontrol.h"
