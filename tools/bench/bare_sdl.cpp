// The yardstick for start-up: a bare SDL2 program that opens a window the way the game does,
// decodes the title screen's three full-screen images and draws one frame of them.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_sdl ASSETS_DIR [WxH]\n");
    return 2;
  }
  const std::string dir = argv[1];
  int width = 1080, height = 1920;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &width, &height);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, SDL_WINDOW_HIDDEN);
  // The same software renderer the game draws with.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (window == nullptr || renderer == nullptr) return 1;
  const char* files[] = {"startPage@2x.png", "title@2x.png", "sorvel5@2x.jpg"};
  SDL_Texture* textures[3] = {};
  for (int i = 0; i < 3; ++i) {
    textures[i] = IMG_LoadTexture(renderer, (dir + "/" + files[i]).c_str());
    if (textures[i] == nullptr) return 1;
  }
  SDL_RenderClear(renderer);
  for (SDL_Texture* texture : textures) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
