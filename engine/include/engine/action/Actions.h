#pragma once

// Every action the engine offers, for code that runs actions on nodes.

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/ProgressActions.h"
#include "engine/action/ProgressTarget.h"
#include "engine/action/TransformActions.h"
