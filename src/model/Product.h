#pragma once

// The product's name and version: the caption of every message dialog, the
// tray hint and balloon, and the version check's comparison.
inline constexpr const char* ProductName = "Scalimo";
inline constexpr const char* ProductVersion = "3.28";
