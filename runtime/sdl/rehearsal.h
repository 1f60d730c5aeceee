// A screen made ready while the picture stands still, in short steps so that input never waits
// on more than one; its first frames then copy what they would have drawn:
// - the screen still to come (the engine's coming screen): its pictures loaded, its bottom
//   layers composed and kept (kept_compositions.h) and, when a fade brings it in, read back for
//   that fade's frames; its texts rasterised (text_renderer.h), fonts opened with them; and the
//   whole picture it shows once entered composed, for that frame to copy;
// - the picture on show, when its bottom layers were never composed (a screen shown and left
//   still since): composed and kept, so the frame a touch changes begins from them.
// Nothing of it shows, and nothing else changes: it only fills caches that frames fill anyway.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/coming_screen.h"
#include "runtime/engine.h"
#include "runtime/sdl/frame_cache.h"
#include "runtime/sdl/image_cache.h"
#include "runtime/sdl/painter.h"

namespace rt::sdl {

class Rehearsal {
 public:
  Rehearsal(Painter& painter, ImageCache& images)
      : painter_(painter), cache_(painter.frameCache()), images_(images) {}

  // Takes up the engine's coming screen when it has a new one (what was under way for the last
  // is dropped), and the picture it shows.
  void follow(const Engine& engine);
  // A frame was drawn: the picture is looked at anew.
  void pictureDrawn();
  bool pending() const { return !pictureLooked_ || stage_ != Stage::Done; }

  enum class Step { Done, Waiting, Worked };
  // One piece of work: Waiting while the pictures are still being decoded ahead, Done once
  // nothing is left.
  Step step();
  // The renderer lost its textures: what was made goes, and the screen is made ready anew.
  void restart();
  unsigned steps() const { return steps_; }  // pieces of work done, over every screen

 private:
  enum class Stage {
    Build,
    LoadStill,
    Compose,
    ReadBack,
    Texts,
    LoadEntered,
    ComposeEntered,
    Done
  };
  Step build();
  void begin();
  Step stepPicture();
  Step loadFrom(const std::shared_ptr<const Group>& group, Stage next);
  Step readBack();
  Step composeEntered();

  Painter& painter_;
  FrameCache* cache_;  // null: a GPU composes nothing ahead
  ImageCache& images_;
  unsigned steps_ = 0;

  // The coming screen, built when its turn comes.
  std::shared_ptr<const ScreenManager::Preview> build_;
  ComingScreen screen_;  // its nodes live as long as they are worked on
  Stage stage_ = Stage::Done;
  std::vector<Look> looks_;    // of its still layers
  bool composeStill_ = false;  // else kept from a visit before
  std::size_t composedCount_ = 0;
  Owned<SDL_Texture> composed_;
  int readRow_ = 0;
  std::vector<Look> enteredLooks_;  // the still ones, then those its entry adds
  std::size_t enteredDone_ = 0;
  Owned<SDL_Texture> entered_;
  std::vector<const Text*> texts_;
  std::size_t textsDone_ = 0;
  std::size_t loads_ = 0;  // a picture that will not load is not tried forever

  // The picture on show; its looks are taken anew at every step, so its nodes are live ones.
  const Group* picture_ = nullptr;
  bool pictureLooked_ = true;  // nothing to look at before a frame
  std::vector<Look> pictureLooks_, pictureNow_;
  Owned<SDL_Texture> pictureComposed_;
  std::size_t pictureDone_ = 0;
};

}  // namespace rt::sdl
