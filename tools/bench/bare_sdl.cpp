// The yardstick: a bare SDL2 program that opens and shows a window the way the game does, loads
// a font, decodes the title screen's three full-screen images and draws them.
//
//   kestrand_bare_sdl ASSETS_DIR WxH FONT_FILE [FRAMES [layers|baked [FRAME_MS [RENDERER]]]]
//
// FRAMES frames (1 by default, the start-up yardstick), each either the three layers scaled to
// the window and a text over them, or all of that composed once into one texture and copied.
// FRAME_MS paces them as an animation is paced, one frame each FRAME_MS with a wait between
// (none by default: as fast as they come). RENDERER: SDL's name of one ("software" by default,
// "opengl", "opengles2"), to stand beside the game drawing with the same.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: bare_sdl ASSETS_DIR WxH FONT_FILE [FRAMES [layers|baked [FRAME_MS "
                 "[RENDERER]]]]\n");
    return 2;
  }
  const std::string dir = argv[1];
  int width = 1080, height = 1920;
  std::sscanf(argv[2], "%dx%d", &width, &height);
  const int frames = argc > 4 ? std::atoi(argv[4]) : 1;
  const bool baked = argc > 5 && std::string(argv[5]) == "baked";
  const double frameMs = argc > 6 ? std::atof(argv[6]) : 0;
  const std::string drawer = argc > 7 ? argv[7] : "software";
  const bool gpu = drawer != "software";
  if (gpu) SDL_SetHint(SDL_HINT_RENDER_DRIVER, drawer.c_str());
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_Init() != 0) return 1;
  SDL_Window* window = SDL_CreateWindow(
      "bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gpu ? SDL_WINDOW_OPENGL : 0));
  // The renderer the game draws with.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, gpu ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
  if (window == nullptr || renderer == nullptr) return 1;
  TTF_Font* font = TTF_OpenFont(argv[3], 60);
  if (font == nullptr) return 1;
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Press Start", SDL_Color{255, 255, 255, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
  const SDL_Rect textAt{(width - line->w) / 2, height * 3 / 4, line->w, line->h};
  SDL_FreeSurface(line);
  const char* files[] = {"startPage@2x.png", "title@2x.png", "sorvel5@2x.jpg"};
  SDL_Texture* textures[3] = {};
  for (int i = 0; i < 3; ++i) {
    textures[i] = IMG_LoadTexture(renderer, (dir + "/" + files[i]).c_str());
    if (textures[i] == nullptr) return 1;
  }
  auto layers = [&] {
    for (SDL_Texture* texture : textures) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderCopy(renderer, text, nullptr, &textAt);
  };
  SDL_Texture* composed = nullptr;
  if (baked) {
    composed = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width,
                                 height);
    SDL_SetRenderTarget(renderer, composed);
    layers();
    SDL_SetRenderTarget(renderer, nullptr);
  }
  const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
  double due = static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerMs;
  for (int frame = 0; frame < frames; ++frame) {
    if (frameMs > 0) {
      due += frameMs;
      const double left = due - static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerMs;
      if (left >= 1) SDL_Delay(static_cast<Uint32>(left));
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (composed != nullptr) {
      SDL_RenderCopy(renderer, composed, nullptr, nullptr);
    } else {
      layers();
    }
    SDL_RenderPresent(renderer);
  }
  if (composed != nullptr) SDL_DestroyTexture(composed);
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
