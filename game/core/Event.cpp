#include "game/core/Event.h"

namespace EVENT_IMPLEMENTATION {

namespace {
// Never dereferenced; tokens and heartbeats only need a non-null address.
void* dummyAddress() {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xdeadc0deu));
}
}  // namespace

// The deleter of an observer token: runs once, when the last copy goes.
class Remover {
 public:
  Remover(std::shared_ptr<void> callback, std::weak_ptr<void> heartBeat, EventBase* event)
      : callback_(std::move(callback)), heartBeat_(std::move(heartBeat)), event_(event) {}

  void operator()(void*) {
    if (std::shared_ptr<void> alive = heartBeat_.lock()) event_->removeObserver(callback_);
    callback_.reset();
  }

 private:
  std::shared_ptr<void> callback_;
  std::weak_ptr<void> heartBeat_;
  EventBase* event_;
};

std::shared_ptr<void> createHeartBeat() {
  return std::shared_ptr<void>(dummyAddress(), [](void*) {});
}

// The heartbeat is made with the first token: an event nobody observes (most
// of a sprite's) costs no heap call.
EventBase::EventBase() = default;

EventBase::~EventBase() {
  heartBeat.reset();  // outstanding tokens see the event as gone from here on
  for (DispatchFrame* frame = activeDispatch_; frame; frame = frame->outer) frame->eventDestroyed = true;
  observers.clear();
}

std::shared_ptr<void> EventBase::registerObserver(std::shared_ptr<void> callback) {
  if (!heartBeat) heartBeat = createHeartBeat();
  observers.push_back(callback);
  return std::shared_ptr<void>(dummyAddress(), Remover(std::move(callback), heartBeat, this));
}

std::size_t EventBase::observerCount() const {
  std::size_t n = 0;
  for (const auto& entry : observers)
    if (entry) ++n;
  return n;
}

void EventBase::removeObserver(const std::shared_ptr<void>& callback) {
  if (activeDispatch_) {
    // A dispatch is walking the list: clear the entry in place; the
    // outermost dispatch unlinks it when it returns.
    for (auto& entry : observers)
      if (entry && entry == callback) {
        entry.reset();
        clearedDuringDispatch_ = true;
      }
    return;
  }
  observers.remove_if([&](const std::shared_ptr<void>& entry) { return entry == callback; });
}

void EventBase::sweepCleared() {
  if (!clearedDuringDispatch_) return;
  clearedDuringDispatch_ = false;
  observers.remove_if([](const std::shared_ptr<void>& entry) { return !entry; });
}

EventBase::DispatchScope::DispatchScope(EventBase& event) : event_(event) {
  frame_.outer = event_.activeDispatch_;
  event_.activeDispatch_ = &frame_;
}

EventBase::DispatchScope::~DispatchScope() {
  if (frame_.eventDestroyed) return;  // the event is gone; touch nothing of it
  event_.activeDispatch_ = frame_.outer;
  if (!event_.activeDispatch_) event_.sweepCleared();
}

}  // namespace EVENT_IMPLEMENTATION
