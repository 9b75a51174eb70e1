/*
 * Holds the static networking state and links game code to a transport through events: requests
 * are raised for the transport to carry out, and its responses come back to the On... handlers.
 * After InitializeNetwork, a connect response stores the user and asks for the room list, the list
 * response asks to join the first room, and the join response stores the room. Custom messages go
 * out directly, from a paced global queue or from a separate timed list, all through
 * SendCustomMessage; incoming ones are passed to handlers by message id. Reset returns the state
 * to its start.
 */
#include "networking/networking.h"

#include "common/utility/coroutine_runner.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace Orvak::Common::GenericNetworking {

using Utility::CoroutineRunner;

namespace {
const engine::StaticResetRegistrar g_reset("Networking", &Networking::Reset);

// The pacing interval: at most twenty messages a second.
constexpr float kQueueInterval = 0.05f;
}  // namespace

void Networking::InitializeNetwork() {
    // Static handlers leave the duplicate guard once raised, and the connect response takes
    // every registration, so a second initialisation must not simply add them again.
    RemoveEventListeners();
    // Comes before the initialise event, so a listener that answers it with a response at once
    // finds the handlers in place.
    AddEventListeners();
    _initializeResponseEvent.Invoke();
    // Stops the logger of an earlier initialisation; two running at once would both report and
    // clear the same counters.
    CoroutineRunner::StopCoroutine(_debugLogRoutine);
    _debugLogRoutine = CoroutineRunner::RunCoroutine(DebugLogRoutine());
}

// Must list the same pairs as RemoveEventListeners: a handler added here but not removed there
// could pile up when InitializeNetwork runs again.
void Networking::AddEventListeners() {
    _connectResponseEvent.AddListener(&OnConnect);
    _disconnectResponseEvent.AddListener(&OnDisconnect);
    _roomListResponseEvent.AddListener(&OnRoomListReceived);
    _joinRoomResponseEvent.AddListener(&OnJoinRoom);
    _leaveRoomResponseEvent.AddListener(&OnLeaveRoom);
    _customMessageResponseEvent.AddListener(&OnCustomMessage);
}

void Networking::RemoveEventListeners() {
    _connectResponseEvent.RemoveListener(&OnConnect);
    _disconnectResponseEvent.RemoveListener(&OnDisconnect);
    _roomListResponseEvent.RemoveListener(&OnRoomListReceived);
    _joinRoomResponseEvent.RemoveListener(&OnJoinRoom);
    _leaveRoomResponseEvent.RemoveListener(&OnLeaveRoom);
    _customMessageResponseEvent.RemoveListener(&OnCustomMessage);
}

void Networking::Connect() {
    _sendConnectRequestEvent.Invoke();
}

// Starts the queue before asking for rooms, so queued messages may be sent before any room is
// joined.
void Networking::OnConnect(NetworkUserPtr user) {
    if (!user) {
        engine::Log::Warning("Networking: connect response without a user ignored");
        return;
    }
    _myUser = std::move(user);
    StartGlobalCustomMessageQueue();
    _sendRoomListRequestEvent.Invoke();
}

void Networking::OnRoomListReceived(NetworkRoomList rooms) {
    // Just the first entry is considered: a null first room ends the attempt even if others
    // follow.
    if (rooms.empty() || !rooms.front()) {
        engine::Log::Warning("Networking: no room to join");
        return;
    }
    _sendRoomJoinRequestEvent.Invoke(rooms.front());
}

void Networking::OnJoinRoom(NetworkRoomPtr room) {
    if (!room) {
        engine::Log::Warning("Networking: join response without a room ignored");
        return;
    }
    _myRoom = std::move(room);
    // Set on joining a room, not on the connect response, so between the two there is a user while
    // this is still false.
    _connected = true;
    engine::Log::Info("Room joined!");
}

void Networking::OnLeaveRoom() {
    // Warns but goes on; each step below checks its own handle, so whatever half of the state
    // exists is still tidied up.
    if (!_myRoom || !_myUser)
        engine::Log::Warning("Networking: leave response without a joined room or a user");
    // The list is shared with whoever handed it to the room, so that holder sees it emptied as
    // well.
    if (_myRoom && _myRoom->roomUsers) _myRoom->roomUsers->clear();
    _myRoom = nullptr;
    // Sets the user's id to -1; the user object itself stays for a later join.
    if (_myUser) _myUser->LeaveRoom();
}

void Networking::OnDisconnect(std::string reason) {
    engine::Log::Info("Networking: disconnected ({})", reason);
    _myUser = nullptr;
    _connected = false;
    // Drops unsent messages too, so they do not go out when OnConnect restarts the queue.
    StopGlobalCustomMessageQueue(true);
}

void Networking::AddCustomMessageReceiver(const std::string& messageID, MessageHandler handler) {
    if (!handler.call) return;
    // The first handler stored under a key stays: adding the same key again for this message id
    // changes nothing, while the same key under another id is a separate entry.
    _customMessageHandlers[messageID].try_emplace(handler.key, std::move(handler.call));
}

void Networking::OnCustomMessage(NetworkMessagePtr message) {
    if (!message) {
        engine::Log::Warning("Networking: custom message response without a message ignored");
        return;
    }
    auto it = _customMessageHandlers.find(message->messageID);
    if (it == _customMessageHandlers.end()) return;
    // Over a copy, so a handler may register handlers; handlers of destroyed objects go.
    HandlerSet handlers = it->second;
    for (auto& [key, call] : handlers) {
        // Checked right before each call, so a target destroyed by an earlier handler of this same
        // message is skipped too. A handler added during the loop is not in the copy and gets its
        // first call with the next message.
        if (key.targetDestroyed()) {
            it->second.erase(key);
            continue;
        }
        call(message);
    }
}

void Networking::SendCustomMessage(const NetworkMessagePtr& message) {
    if (!message) {
        engine::Log::Warning("Networking: no message to send");
        return;
    }
    // Messages are counted, and their text gathered, just while this switch is on; `_showMessages`
    // has no effect without it. Short form joins ids, so "move" then "chat" gives "move, chat, ".
    if (_showMessagesPerSecond) {
        ++_numPerSecond;
        if (_showMessages)
            _messageString += _showFullMessages ? message->ToString() + "\n" : message->messageID + ", ";
    }
    _sendCustomRequestEvent.Invoke(message);
}

// Queues whether or not the sending routine runs; without it, messages wait until
// StartGlobalCustomMessageQueue.
void Networking::AddToGlobalCustomMessageQueue(const NetworkMessagePtr& message) {
    if (!message) {
        engine::Log::Warning("Networking: no message to queue");
        return;
    }
    _globalCustomMessageQueue.push_back(message);
}

void Networking::StartGlobalCustomMessageQueue() {
    // Stopping the old routine first keeps a single sender; two would drain the queue at twice the
    // pace. Messages already queued are kept.
    CoroutineRunner::StopCoroutine(_globalCustomMessageQueueRoutine);
    _globalCustomMessageQueueRoutine = CoroutineRunner::RunCoroutine(GlobalCustomMessageQueueRoutine());
}

void Networking::StopGlobalCustomMessageQueue(bool clearQueue) {
    CoroutineRunner::StopCoroutine(_globalCustomMessageQueueRoutine);
    _globalCustomMessageQueueRoutine = {};
    // Without `clearQueue` the rest stays in order and is sent after the next start.
    if (clearQueue) _globalCustomMessageQueue.clear();
}

// Runs beside the global queue with its own delay, so the two together can exceed the global pace.
// The returned handle lets the caller stop the list early.
engine::Coroutine Networking::ExecuteCustomMessageQueue(std::vector<NetworkMessagePtr> messages,
                                                        float delay) {
    return CoroutineRunner::RunCoroutine(CustomMessageListRoutine(std::move(messages), delay));
}

engine::Routine Networking::GlobalCustomMessageQueueRoutine() {
    for (;;) {
        if (!_globalCustomMessageQueue.empty()) {
            // Taken off the queue before sending, so a listener that queues more or clears the
            // queue during the send does not disturb this message.
            NetworkMessagePtr message = std::move(_globalCustomMessageQueue.front());
            _globalCustomMessageQueue.pop_front();
            SendCustomMessage(message);
        }
        // Waits after an empty check as well, which keeps the loop from spinning. Draining 100
        // queued messages takes about 99 x 0.05 = 4.95 seconds or more.
        co_await engine::WaitForSeconds{kQueueInterval};
    }
}

// Takes the list by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first wait. The delay also follows the last message, so the routine ends
// one delay after it.
engine::Routine Networking::CustomMessageListRoutine(std::vector<NetworkMessagePtr> messages, float delay) {
    for (auto& message : messages) {
        SendCustomMessage(message);
        co_await engine::WaitForSeconds{delay};
    }
}

engine::Routine Networking::DebugLogRoutine() {
    for (;;) {
        // Waits first, so the first report covers a second of traffic rather than none.
        co_await engine::WaitForSeconds{1.0f};
        if (_showMessagesPerSecond) {
            engine::Log::Info("Messages in the last second: {}", _numPerSecond);
            if (_showMessages) engine::Log::Info("Messages: {}", _messageString);
        }
        // Cleared each round even with logging off, so each report starts from zero.
        _numPerSecond = 0;
        _messageString.clear();
    }
}

void Networking::Reset() {
    // The routines are stopped before the state they use is cleared.
    CoroutineRunner::StopCoroutine(_globalCustomMessageQueueRoutine);
    CoroutineRunner::StopCoroutine(_debugLogRoutine);
    _globalCustomMessageQueueRoutine = {};
    _debugLogRoutine = {};
    _connected = false;
    _myUser = nullptr;
    _myRoom = nullptr;
    _globalCustomMessageQueue.clear();
    _customMessageHandlers.clear();
    _showMessagesPerSecond = false;
    _showMessages = false;
    _showFullMessages = false;
    _numPerSecond = 0;
    _secondCounter = 0.0f;
    _messageString.clear();
    // These events share one type, which lets their addresses form one list; the ones below carry
    // different arguments and are cleared one by one. The handlers from AddEventListeners go as
    // well, so InitializeNetwork has to run again before responses are handled.
    for (auto* e : {&_sendConnectRequestEvent, &_sendDisconnectRequestEvent, &_sendRoomListRequestEvent,
                    &_sendRoomLeaveRequestEvent, &_initializeResponseEvent, &_leaveRoomResponseEvent})
        e->RemoveAllListeners();
    _sendRoomJoinRequestEvent.RemoveAllListeners();
    _sendCustomRequestEvent.RemoveAllListeners();
    _connectResponseEvent.RemoveAllListeners();
    _disconnectResponseEvent.RemoveAllListeners();
    _roomListResponseEvent.RemoveAllListeners();
    _joinRoomResponseEvent.RemoveAllListeners();
    _customMessageResponseEvent.RemoveAllListeners();
}

}  // namespace Orvak::Common::GenericNetworking
