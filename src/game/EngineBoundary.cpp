// Game code meets physics only through the engine's own headers, which describe shapes and bodies
// as plain data. The simulation library stays the engine's private affair: its headers are not on
// the game's include path, and the game does not build if they come back onto it.
#if __has_include(<btBulletDynamicsCommon.h>)
#error "the game's include path holds Bullet's headers"
#endif
