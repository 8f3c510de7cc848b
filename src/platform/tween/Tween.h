#pragma once
// Everything game code needs to use tweens: handles (Tween, Sequence, WaitForCompletion),
// the factories in Tweens::, easing names and loop / rotation modes. When tweens first
// advance and how targets end them: TweenManager.h.
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/Tweens.h"
