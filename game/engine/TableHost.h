#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The window side of the game table: everything the engine and the games need from the
// window system. The Qt table widget implements it; tests use a recording fake.
// All calls arrive on the user-interface thread.
class TableHost {
 public:
  virtual ~TableHost() = default;

  // Asks for the table to be shown again (an invalidation, not a paint): the host calls
  // GameTable::Paint when it next draws and shows GameTable::GetOffscreen.
  virtual void RequestRepaint() = 0;

  // Changes the outer size of the table's window by (dWidth, dHeight) pixels, so that the table
  // grows or shrinks by that much (GameTable::Resize passes requested size - current size).
  // GameTable has already taken the requested size as its own when this is called; when the
  // table ends up with another size, the host reports it through GameTable::SetSize.
  virtual void ResizeTableBy(int dWidth, int dHeight) = 0;

  // Whether the table keeps the size the window gives it: the games then lay themselves out
  // inside it (TableFit) instead of asking for their own size. Base: false.
  virtual bool KeepsTableSize() const { return false; }

  // Shows `text` (UTF-8) in the main window's status bar, second panel.
  virtual void ShowStatus(const std::string& text) = 0;

  // A modal question with the buttons Yes and No and the question icon; true for Yes.
  // Title and text are UTF-8; the text may hold line feeds.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;

  // The system beep.
  virtual void Beep() = 0;

  // Runs `deal` once, after the event being handled now has been handled completely (e.g. a
  // queued call), so that the new deal never destroys a sprite whose event is still under way.
  // A host that is destroyed before then drops it.
  virtual void PostNewDeal(std::function<void()> deal) = 0;

  // Spider's level dialog, preset with `preset`: the level chosen with OK (0 one suit, 1 two
  // suits, 2 four suits), or `preset` unchanged when the dialog was closed otherwise.
  virtual int AskSpiderLevel(int preset) = 0;

  // Diplomat's level dialog, preset with `preset`: 0 (normal) or 1 (hard) when chosen with OK,
  // or `preset` unchanged when the dialog was closed otherwise.
  virtual int AskDiplomatLevel(int preset) = 0;

  // A new deal lies on the table (its number is the game's GetDealNumber). Base: nothing.
  virtual void DealStarted() {}

  // GameTable::CanUndo or GameTable::CanRedo has changed (for the window's Undo and Redo
  // items). Base: nothing.
  virtual void HistoryChanged() {}

  // A text for the screen reader (UTF-8): a move made, a move refused, cards picked up. Base:
  // nothing.
  virtual void Announce(const std::string& text) {}

  // The keyboard's focus or held cards may have changed (GameTable::KeyPress). Base: nothing.
  virtual void KeyboardFocusChanged() {}

  // A deal has just been won, before the play-again question: the host may celebrate it and
  // returns when that is over. Base: nothing.
  virtual void Celebrate() {}

  // The game's model position has changed (a move, an undo or redo, a new deal). Base: nothing.
  virtual void PositionChanged() {}

  // The number of a new deal that no one asked for by number (GameTable::NextDealNumber), for
  // a host that chooses deals itself (winnable deals only); nullopt leaves the choice to the
  // table. `limit` is the largest number the game deals at random. Base: nullopt.
  virtual std::optional<uint32_t> ChooseDealNumber(uint32_t limit) { return std::nullopt; }
};
