#pragma once

// The node look-up now lives in the toolkit (toolkit/NodeLookup.h); these names stay only until
// the screens written against them have moved over. New code includes toolkit/NodeLookup.h.

#include "toolkit/NodeLookup.h"

namespace dialogs {

using toolkit::findDescendant;
using toolkit::logMissingNode;
using toolkit::lookUp;
using toolkit::Search;

}  // namespace dialogs
