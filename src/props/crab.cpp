/*
 * Registers crab with an empty describe(), so it declares no fields.
 */
#include "props/crab.h"

ENGINE_REGISTER(crab);

void crab::describe(engine::TypeBuilder<crab>&) {}
