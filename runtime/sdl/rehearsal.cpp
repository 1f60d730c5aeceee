#include "runtime/sdl/rehearsal.h"

#include <algorithm>

namespace rt::sdl {
namespace {

void collectTexts(const Group& group, std::vector<const Text*>& texts) {
  if (!group.visible || group.alpha <= 0) return;
  for (const auto& child : group.children()) {
    const Node& node = *child;
    if (node.discarded() || !node.visible || node.alpha <= 0) continue;
    if (node.kind() == Node::Kind::Group) collectTexts(static_cast<const Group&>(node), texts);
    if (node.kind() == Node::Kind::Text) texts.push_back(&static_cast<const Text&>(node));
  }
}

std::size_t countImages(const Group& group) {
  std::size_t count = 0;
  for (const auto& child : group.children()) {
    if (child->kind() == Node::Kind::Group) count += countImages(static_cast<const Group&>(*child));
    if (child->kind() == Node::Kind::Image) ++count;
  }
  return count;
}

}  // namespace

void Rehearsal::follow(const Engine& engine) {
  picture_ = &engine.root();
  // The build held here cannot be freed, so another one is another screen (of any engine).
  const auto& coming = engine.screens().comingPreview();
  if (coming == build_) return;
  build_ = coming;
  screen_ = {};
  begin();
  stage_ = build_ ? Stage::Build : Stage::Done;
}

void Rehearsal::pictureDrawn() {
  pictureLooked_ = false;
  pictureLooks_.clear();
  pictureComposed_.reset();
  pictureDone_ = 0;
}

void Rehearsal::restart() {
  pictureDrawn();
  if (screen_.still || screen_.entered) begin();
}

Rehearsal::Step Rehearsal::build() {
  // Building is no piece of what is made ready (steps() does not count it).
  screen_ = (*build_)();
  const Group* groups[] = {screen_.still.get(), screen_.entered.get()};
  painter_.decodeAhead(groups);
  begin();
  return Step::Worked;
}

Rehearsal::Step Rehearsal::stepPicture() {
  const auto done = [this] {
    pictureLooked_ = true;
    pictureLooks_.clear();
    pictureComposed_.reset();
    return step();
  };
  if (picture_ == nullptr || cache_ == nullptr) return done();
  FrameCache::looksAhead(*picture_, pictureNow_);
  if (pictureLooks_.empty()) {
    const std::size_t worth = cache_->worthKeepingAhead(pictureNow_);
    const std::span<const Look> bottom{pictureNow_.data(), worth};
    if (worth < 2 || cache_->keptAhead(bottom)) return done();
    pictureLooks_.assign(bottom.begin(), bottom.end());
    pictureDone_ = 0;
  }
  // Changed since (no frame drawn yet): it is for the next frame to compose.
  if (pictureNow_.size() < pictureLooks_.size() ||
      !std::equal(pictureLooks_.begin(), pictureLooks_.end(), pictureNow_.begin())) {
    return done();
  }
  if (pictureDone_ < pictureLooks_.size()) {
    if (!cache_->composeAhead(pictureComposed_, pictureNow_[pictureDone_++])) return done();
    ++steps_;
    return Step::Worked;
  }
  cache_->keepAhead(std::move(pictureComposed_), pictureLooks_);
  return done();
}

void Rehearsal::begin() {
  composed_.reset();
  entered_.reset();
  composedCount_ = 0;
  readRow_ = 0;
  enteredDone_ = 0;
  textsDone_ = 0;
  loads_ = 0;
  looks_.clear();
  enteredLooks_.clear();
  texts_.clear();
  // Only where still layers are composed at all: a GPU blends them every frame for next to
  // nothing.
  if (screen_.still && cache_ != nullptr) {
    FrameCache::looksAhead(*screen_.still, looks_);
    composeStill_ = !cache_->keptAhead(looks_);
    if (screen_.entered && !looks_.empty()) {
      FrameCache::looksAhead(*screen_.entered, enteredLooks_);
      if (!enteredLooks_.empty())
        enteredLooks_.insert(enteredLooks_.begin(), looks_.begin(), looks_.end());
      if (cache_->enteredAhead(enteredLooks_)) enteredLooks_.clear();  // composed already
    }
  }
  if (screen_.entered) collectTexts(*screen_.entered, texts_);
  stage_ = Stage::LoadStill;
}

Rehearsal::Step Rehearsal::readBack() {
  // A band at a time: the whole window at once would take a step longer than most.
  constexpr int kRows = 480;
  if (!screen_.fadesIn || looks_.empty() || cache_->readAheadFor(looks_)) {
    stage_ = Stage::Texts;
    return step();
  }
  readRow_ = cache_->readAhead(looks_, readRow_, kRows);
  ++steps_;
  if (readRow_ < 0 || cache_->readAheadFor(looks_)) stage_ = Stage::Texts;
  return Step::Worked;
}

Rehearsal::Step Rehearsal::composeEntered() {
  const auto done = [this] {
    entered_.reset();
    stage_ = Stage::Done;
    return Step::Done;
  };
  if (enteredLooks_.size() <= looks_.size()) return done();
  if (!entered_) {
    if (!cache_->beginEnteredAhead(entered_, looks_)) return done();
    enteredDone_ = looks_.size();
  } else if (enteredDone_ < enteredLooks_.size()) {
    if (!cache_->composeAhead(entered_, enteredLooks_[enteredDone_])) return done();
    ++enteredDone_;
  } else {
    cache_->keepEnteredAhead(std::move(entered_), enteredLooks_);
    return done();
  }
  ++steps_;
  return Step::Worked;
}

Rehearsal::Step Rehearsal::loadFrom(const std::shared_ptr<const Group>& group, Stage next) {
  const std::size_t most = group ? countImages(*group) : 0;
  if (loads_ < most) {
    // A load of a picture being decoded ahead would wait for all of them.
    if (images_.warming()) return Step::Waiting;
    if (painter_.loadOneAhead(*group)) {
      ++loads_;
      ++steps_;
      return Step::Worked;
    }
  }
  loads_ = 0;
  stage_ = next;
  return step();
}

Rehearsal::Step Rehearsal::step() {
  // The picture on show first: a touch changes it before the coming screen comes.
  if (!pictureLooked_) return stepPicture();
  switch (stage_) {
    case Stage::Build:
      return build();
    case Stage::LoadStill:
      // A GPU composes nothing ahead: the pictures are what its first frames would wait on.
      if (cache_ == nullptr) return loadFrom(screen_.still, Stage::ReadBack);
      if (!composeStill_ || looks_.empty()) {
        stage_ = Stage::ReadBack;
        return step();
      }
      return loadFrom(screen_.still, Stage::Compose);
    case Stage::Compose:
      if (composedCount_ < looks_.size()) {
        if (!cache_->composeAhead(composed_, looks_[composedCount_])) {
          looks_.clear();  // composed by its first frames, then
          stage_ = Stage::Texts;
          return Step::Worked;
        }
        ++composedCount_;
        ++steps_;
        return Step::Worked;
      }
      cache_->keepAhead(std::move(composed_), looks_);
      stage_ = Stage::ReadBack;
      return step();
    case Stage::ReadBack:
      return readBack();
    case Stage::Texts:
      if (textsDone_ < texts_.size()) {
        painter_.rasteriseAhead(*texts_[textsDone_++]);
        ++steps_;
        return Step::Worked;
      }
      stage_ = Stage::LoadEntered;
      return step();
    case Stage::LoadEntered:
      return loadFrom(screen_.entered, Stage::ComposeEntered);
    case Stage::ComposeEntered:
      return composeEntered();
    case Stage::Done:
      break;
  }
  return Step::Done;
}

}  // namespace rt::sdl
