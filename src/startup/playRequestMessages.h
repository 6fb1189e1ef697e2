#pragma once

// Texts of starting one game from the command line (pelmaro --play ID).
inline constexpr int msgPlayUnknownGame = 282;
inline constexpr int msgPlayNotInstalled = 283;
