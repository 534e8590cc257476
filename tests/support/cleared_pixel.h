#pragma once
// What a renderer holds at one pixel after a clear: a check that it draws.
#include <SDL.h>

inline Uint32 clearedPixel(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_RenderClear(renderer);
    Uint32 pixel = 0;
    SDL_Rect one{10, 10, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
}
