#include "DesignDoc.h"
