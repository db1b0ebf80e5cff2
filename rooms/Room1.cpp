#include "rooms/Room1.h"

// Everything the living room does is the shared frame; its differences are its definition.
