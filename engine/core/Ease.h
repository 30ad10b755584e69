#pragma once

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    OutBounce,
};

// The default easing of every tween.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased progress for linear progress pT in [0, 1]; 0 maps to 0 and 1 to 1.
float EaseEvaluate(Ease pEase, float pT);

}  // namespace eng
