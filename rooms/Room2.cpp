#include "rooms/Room2.h"
