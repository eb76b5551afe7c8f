// Former home of Tracked and Ref<T>; kept so that code written against it still builds.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"
