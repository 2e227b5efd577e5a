#pragma once

// How long a hint (tool tip) stays up once shown, everywhere in the Designer.
namespace tarv {

inline constexpr int kHintShowMs = 5000;

} // namespace tarv
