#pragma once

// What the notifications of the adapter being plugged in and out, of sleep and of other instances ask of the
// adapter that they watch.
class eIWatchedAdapter
{
public:
    // While a request waits for its reply (under a progress dialog), nothing is handled.
    virtual bool isExchangeUnderWay() const = 0;
    virtual void releaseAdapterForOtherInstance() = 0;
    virtual void suspendAdapter() = 0;
    virtual void resumeAdapter() = 0;

protected:
    ~eIWatchedAdapter() = default;
};
