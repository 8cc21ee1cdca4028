#pragma once

#include "engine/core/component.hpp"

// A marker component of the creature templates; it has no behaviour and nothing looks it up.
class Ball : public engine::Component {};
