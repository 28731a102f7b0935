#pragma once
// The one version of Glyphorix that both programs report (--version, the About box, the main
// window's caption).
inline constexpr const char* kGlyphorixVersion = "0.35 Beta";
