#pragma once
// The static hub of the networking layer. It never talks to a network: it raises request events
// that a transport hears and turns into traffic, and handles the response events the transport
// raises when answers arrive. On top of that it keeps this client's user and room, follows the
// connect, list and join flow, dispatches incoming custom messages to handlers per message id
// and paces outgoing messages through a global queue. Active only once InitializeNetwork ran.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "common/utility/secure_event.h"
#include "engine/core/routine.h"
#include "networking/network_events.h"
#include "networking/network_message.h"
#include "networking/network_room.h"
#include "networking/network_user.h"

namespace Orvak::Common::GenericNetworking {

class Networking {
  public:
    // A handler of one message id: a target object (or none) and a function, as for events.
    using MessageHandler = NetworkMessageEvent::Listener;

    static bool connected() { return _connected; }
    static const NetworkUserPtr& myUser() { return _myUser; }
    static const NetworkRoomPtr& myRoom() { return _myRoom; }

    // Requests, for the transport.
    static Utility::SecureEvent<>& sendConnectRequestEvent() { return _sendConnectRequestEvent; }
    static Utility::SecureEvent<>& sendDisconnectRequestEvent() { return _sendDisconnectRequestEvent; }
    static Utility::SecureEvent<>& sendRoomListRequestEvent() { return _sendRoomListRequestEvent; }
    static RoomEvent& sendRoomJoinRequestEvent() { return _sendRoomJoinRequestEvent; }
    static Utility::SecureEvent<>& sendRoomLeaveRequestEvent() { return _sendRoomLeaveRequestEvent; }
    static NetworkMessageEvent& sendCustomRequestEvent() { return _sendCustomRequestEvent; }

    // Responses, raised by the transport on the main thread.
    static Utility::SecureEvent<>& initializeResponseEvent() { return _initializeResponseEvent; }
    static UserEvent& connectResponseEvent() { return _connectResponseEvent; }
    static Utility::StringEvent& disconnectResponseEvent() { return _disconnectResponseEvent; }
    static RoomListEvent& roomListResponseEvent() { return _roomListResponseEvent; }
    static RoomEvent& joinRoomResponseEvent() { return _joinRoomResponseEvent; }
    static Utility::SecureEvent<>& leaveRoomResponseEvent() { return _leaveRoomResponseEvent; }
    static NetworkMessageEvent& customMessageResponseEvent() { return _customMessageResponseEvent; }

    // Subscribes the response handlers, raises initializeResponseEvent and starts the debug
    // log routine. Calling it again leaves one subscription of each handler and one routine.
    static void InitializeNetwork();
    static void AddEventListeners();
    static void RemoveEventListeners();

    static void Connect();
    static void SetUser(NetworkUserPtr user) { _myUser = std::move(user); }

    // Registers a handler for a message id; the same target and function twice is kept once.
    // Handlers of destroyed objects are dropped at the next message of their id.
    static void AddCustomMessageReceiver(const std::string& messageID, MessageHandler handler);
    template <class T, class R, class... P>
    static void AddCustomMessageReceiver(const std::string& messageID, T* target, R (T::*fn)(P...)) {
        AddCustomMessageReceiver(messageID, NetworkMessageEvent::Bind(target, fn));
    }
    static void AddCustomMessageReceiver(const std::string& messageID, void (*fn)(NetworkMessagePtr)) {
        AddCustomMessageReceiver(messageID, NetworkMessageEvent::Bind(fn));
    }

    static void SendCustomMessage(const NetworkMessagePtr& message);
    static void AddToGlobalCustomMessageQueue(const NetworkMessagePtr& message);
    // (Re)starts the pacing routine; the queued messages stay.
    static void StartGlobalCustomMessageQueue();
    static void StopGlobalCustomMessageQueue(bool clearQueue);
    static size_t globalCustomMessageQueueCount() { return _globalCustomMessageQueue.size(); }
    // Sends a copy of the list, waiting `delay` seconds of game time after each message.
    static engine::Coroutine ExecuteCustomMessageQueue(std::vector<NetworkMessagePtr> messages, float delay);

    // Debug switches: count sent messages and log the count each second; also collect their
    // ids; collect full text forms instead of ids.
    static inline bool _showMessagesPerSecond = false;
    static inline bool _showMessages = false;
    static inline bool _showFullMessages = false;

    // Back to the first state, with no listeners, handlers or routines (tests).
    static void Reset();

  private:
    static void OnConnect(NetworkUserPtr user);
    static void OnDisconnect(std::string reason);
    static void OnRoomListReceived(NetworkRoomList rooms);
    static void OnJoinRoom(NetworkRoomPtr room);
    static void OnLeaveRoom();
    static void OnCustomMessage(NetworkMessagePtr message);

    static engine::Routine GlobalCustomMessageQueueRoutine();
    static engine::Routine CustomMessageListRoutine(std::vector<NetworkMessagePtr> messages, float delay);
    static engine::Routine DebugLogRoutine();

    using HandlerSet = std::unordered_map<Utility::ListenerKey, std::function<void(NetworkMessagePtr)>,
                                          Utility::ListenerKeyHash>;

    static inline bool _connected = false;
    static inline NetworkUserPtr _myUser;
    static inline NetworkRoomPtr _myRoom;
    static inline std::deque<NetworkMessagePtr> _globalCustomMessageQueue;
    static inline engine::Coroutine _globalCustomMessageQueueRoutine;
    static inline engine::Coroutine _debugLogRoutine;
    static inline std::map<std::string, HandlerSet> _customMessageHandlers;
    static inline int _numPerSecond = 0;
    static inline float _secondCounter = 0.0f;
    static inline std::string _messageString;

    static inline Utility::SecureEvent<> _sendConnectRequestEvent;
    static inline Utility::SecureEvent<> _sendDisconnectRequestEvent;
    static inline Utility::SecureEvent<> _sendRoomListRequestEvent;
    static inline RoomEvent _sendRoomJoinRequestEvent;
    static inline Utility::SecureEvent<> _sendRoomLeaveRequestEvent;
    static inline NetworkMessageEvent _sendCustomRequestEvent;
    static inline Utility::SecureEvent<> _initializeResponseEvent;
    static inline UserEvent _connectResponseEvent;
    static inline Utility::StringEvent _disconnectResponseEvent;
    static inline RoomListEvent _roomListResponseEvent;
    static inline RoomEvent _joinRoomResponseEvent;
    static inline Utility::SecureEvent<> _leaveRoomResponseEvent;
    static inline NetworkMessageEvent _customMessageResponseEvent;
};

}  // namespace Orvak::Common::GenericNetworking
