#include "html/controls/imageformcontrol.h"
