#pragma once
// The observer mechanism every notification of the game goes through.
//
// An event keeps its callbacks in registration order. registerObserver hands
// back a token (a shared_ptr<void>); the registration lasts while any copy of
// the token lives. Dropping a token after its event is gone is harmless: the
// token only watches the event's heartbeat through a weak pointer.
//
// Dispatch may register observers (they are appended and reached by the same
// dispatch) and drop tokens (the entry is cleared in place and unlinked once
// the outermost dispatch returns, so the walk never follows a removed entry).
// An observer removed during a dispatch and not reached yet is not called.
// Destroying the event from inside one of its callbacks ends that dispatch.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>

namespace EVENT_IMPLEMENTATION {

// A shared_ptr<void> at a dummy address with a deleter that does nothing;
// it exists only to be watched through weak pointers.
std::shared_ptr<void> createHeartBeat();

class EventBase {
 public:
  EventBase();
  virtual ~EventBase();
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;

  // Appends the callback and returns its token.
  std::shared_ptr<void> registerObserver(std::shared_ptr<void> callback);

  // Number of live registrations (entries cleared during a dispatch excluded).
  std::size_t observerCount() const;

 protected:
  // One frame per running dispatch of this event, innermost first; the
  // destructor marks them so a dispatch that outlives its event stops.
  struct DispatchFrame {
    DispatchFrame* outer = nullptr;
    bool eventDestroyed = false;
  };

  // Keeps the walk bookkeeping right even when a callback throws.
  class DispatchScope {
   public:
    explicit DispatchScope(EventBase& event);
    ~DispatchScope();
    bool eventDestroyed() const { return frame_.eventDestroyed; }

   private:
    EventBase& event_;
    DispatchFrame frame_;
  };

  std::list<std::shared_ptr<void>> observers;
  std::shared_ptr<void> heartBeat;

 private:
  friend class Remover;
  void removeObserver(const std::shared_ptr<void>& callback);
  void sweepCleared();

  DispatchFrame* activeDispatch_ = nullptr;
  bool clearedDuringDispatch_ = false;
};

template <typename Signature>
class Event;

template <typename... Args>
class Event<void(Args...)> : public EventBase {
 public:
  using Function = std::function<void(Args...)>;
  using EventBase::registerObserver;

  std::shared_ptr<void> registerObserver(Function f) {
    return EventBase::registerObserver(std::make_shared<Function>(std::move(f)));
  }

  // Arguments are passed by value, so every observer gets its own copy.
  void operator()(Args... args) {
    DispatchScope scope(*this);
    for (auto it = observers.begin(); it != observers.end(); ++it) {
      if (!*it) continue;                // dropped during this dispatch
      std::shared_ptr<void> keep = *it;  // the callback outlives its token inside the call
      (*static_cast<Function*>(keep.get()))(args...);
      if (scope.eventDestroyed()) return;
    }
  }
};

}  // namespace EVENT_IMPLEMENTATION

using EVENT_IMPLEMENTATION::Event;
