/*
 * Checks how a tuner session passes log blobs and link changes on to its client. Blobs enter
 * through the log store's listener and wait in the session until drain() or tick() hands them
 * over, which does not happen while the adapter lock is held. Creating the session takes the
 * listener and blocks auto-connect; destroying it stops the stream and gives both back, so it
 * matters where the session's scope ends.
 */
#include "UI/Tuners/TunerSession.h"
#include "Core/CommThread.h"
#include "Model/Log/LogStore.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
// Keeps what the session hands over. The onBlob hook runs after the blob has been recorded, so a
// test can act on the session in the middle of a drain.
struct eRecordingClient : eITunerSessionClient
{
    void onTunerBlob(uint8_t kind, eByteSpan data) override
    {
        kinds.push_back(kind);
        sizes.push_back(data.size());
        if (onBlob)
            onBlob();
    }
    void onTunerTick(bool connected) override { ticks.push_back(connected); }
    void onLinkLost() override { ++linksLost; }

    std::vector<uint8_t> kinds;
    std::vector<size_t> sizes;
    std::vector<bool> ticks;
    int linksLost = 0;
    std::function<void()> onBlob;
};

class TunerSession : public eWindowed<eConnectedTest>
{
protected:
    // As the log store hands a blob on, inside its delivery.
    static void deliver(uint8_t kind, size_t length = 22)
    {
        const eBytes payload(length, 0x11);
        // On failure this leaves deliver() alone, before the next line would use a null listener;
        // the calling test goes on.
        ASSERT_TRUE(theLogStore->blobListener());
        theLogStore->blobListener()->onLogBlob(kind, payload);
    }

    eRecordingClient client;
};
} // namespace

TEST_F(TunerSession, BlobsReachTheClientOnlyAfterTheStoresDelivery)
{
    eTunerSession session{client, *theCommManager, *theLogStore};
    deliver(2);
    deliver(3, 8);
    EXPECT_TRUE(client.kinds.empty()) << "nothing is handed on inside the log store's call";
    EXPECT_EQ(session.waiting(), 2u);

    session.drain();
    EXPECT_THAT(client.kinds, ElementsAre(2, 3));
    EXPECT_THAT(client.sizes, ElementsAre(22, 8));
    EXPECT_EQ(session.waiting(), 0u);
}

TEST_F(TunerSession, AClearedListenerGetsNothingMore)
{
    eTunerSession session{client, *theCommManager, *theLogStore};
    deliver(2);
    deliver(2);
    deliver(2);
    // The client stops listening in its first blob, as a run does around an undo: the rest is dropped.
    client.onBlob = [&] { session.listen(false); };
    // Three blobs are queued, and listen(false) is called from inside this drain: the two still
    // waiting must be dropped although the hand-over has already begun.
    session.drain();
    EXPECT_EQ(client.kinds.size(), 1u);
    EXPECT_EQ(theLogStore->blobListener(), nullptr);

    session.listen(true);
    session.drain();
    EXPECT_EQ(client.kinds.size(), 1u) << "the blobs queued before the listener was cleared stay dropped";
    deliver(2);
    session.drain();
    EXPECT_EQ(client.kinds.size(), 2u);
}

TEST_F(TunerSession, DeliveryWaitsWhileTheAdapterLockIsHeld)
{
    eTunerSession session{client, *theCommManager, *theLogStore};
    deliver(2);
    {
        // A progress dialog that pumps events during an exchange.
        const eAdapterLock lock;
        ASSERT_TRUE(theCommThread->holdsAdapterLock());
        session.tick();
        session.drain();
        EXPECT_TRUE(client.kinds.empty());
        EXPECT_TRUE(client.ticks.empty());
    }
    // With the lock released, one tick does both jobs: it hands over the waiting blob without a
    // drain() and then reports the link.
    session.tick();
    EXPECT_EQ(client.kinds.size(), 1u);
    EXPECT_THAT(client.ticks, ElementsAre(true));
}

TEST_F(TunerSession, EndsTheStreamAndGivesBackTheListenerAndAutoConnect)
{
    // Outlives the session, whose destructor sends items too.
    std::vector<eItem> items;
    device()->onItem = [&](eItem item, eByteSpan) { items.push_back(item); };
    {
        eTunerSession session{client, *theCommManager, *theLogStore};
        EXPECT_FALSE(theCommManager->state().isAutoConnectAllowed());
        ASSERT_TRUE(session.startStream(2, 257));
        // Sends nothing yet. It makes the destructor send dbwOverride, after the stream has been
        // stopped.
        session.noteDbwOverride();
        EXPECT_THAT(items, ElementsAre(eItem::startBlobStream));
    }
    EXPECT_THAT(items, ElementsAre(eItem::startBlobStream, eItem::stopBlobStream, eItem::dbwOverride));
    EXPECT_EQ(theLogStore->blobListener(), nullptr);
    EXPECT_TRUE(theCommManager->state().isAutoConnectAllowed());
}

TEST_F(TunerSession, ALostLinkIsToldOnceUnlessAReconnectionIsAwaited)
{
    eTunerSession session{client, *theCommManager, *theLogStore};
    theCommManager->setConnected(false);
    session.tick();
    session.tick();
    // Two ticks give one onLinkLost() and one onTunerTick(false).
    EXPECT_EQ(client.linksLost, 1);
    EXPECT_THAT(client.ticks, ElementsAre(false)) << "the tick that tells of the loss is not also a tick";

    session.allowReconnect(true);
    EXPECT_TRUE(theCommManager->state().isAutoConnectAllowed());
    session.tick();
    EXPECT_EQ(client.linksLost, 1);
    session.allowReconnect(false);
    EXPECT_FALSE(theCommManager->state().isAutoConnectAllowed());
}
