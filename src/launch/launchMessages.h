#pragma once

// Texts of the launch that the message table gained after its first 262
// entries.
inline constexpr int msgDiscNotMounted = 280;
inline constexpr int msgNoTextEditor = 281;
