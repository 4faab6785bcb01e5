#pragma once
// A busy flag held for the rest of a scope: set on construction, put back to what it was on every way out,
// an escaping error included, so that no path can leave a window refusing every later command.

class BusyScope {
  public:
    explicit BusyScope(bool& Flag) : flag_(Flag), previous_(Flag) { flag_ = true; }
    ~BusyScope() { flag_ = previous_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag_;
    const bool previous_;
};
