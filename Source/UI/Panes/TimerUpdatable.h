#pragma once

// Something besides a pane that the desktop manager ticks every 47 ms, after the panes. It adds itself
// with eChildrenManager::addTimerUpdatable and removes itself before it is destroyed.
class eITimerUpdatable
{
public:
    virtual void onTimerUpdate() = 0;

protected:
    ~eITimerUpdatable() = default;
};
