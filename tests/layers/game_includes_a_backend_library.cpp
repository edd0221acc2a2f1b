// Built against deflect_game: Box2D is the physics backend's, and its headers are stubs here.
#include <box2d/box2d.h>
