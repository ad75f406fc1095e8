// dde_peer: a DDE server in a process of its own that tests and
// demonstrations talk to. It serves the service named by KIV_DDE_PEER_SERVICE
// ("DDEPEER" without) and writes what happens, one line each, to the file
// named by KIV_DDE_PEER_LOG:
//   start ARGUMENTS | serving | initiate TOPIC | request TOPIC ITEM | advise ITEM |
//   unadvise ITEM | poke ITEM DATA | ack ITEM STATUS | ended TOPIC
// Topic "REFUSE" is refused. Requests answer by item: "TEXT=..." the text,
// "RAW" the bytes 1 to 6, "EMPTY" no bytes, "REFUSE" a refusal; on the
// topics WWW_OpenURL and WWW_Activate 4 bytes (a window number), on
// WWW_GetWindowInfo the text of KIV_DDE_PEER_WINDOWINFO. The item "HANG"
// (request, advise or poke) answers only after 3 seconds, the item
// "REFUSE" of an advise or poke is refused. Executes on topic "CONTROL":
//   send ITEM STATUS FORMAT TEXT  sends data to every other conversation
//   terminate                     ends every other conversation
//   quit                          ends the peer

#include "platform/dde/ddeserver.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace {

const char* Environment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void Log(const std::string& line)
{
    const char* path = std::getenv("KIV_DDE_PEER_LOG");
    if (!path || !*path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

void HangIf(const std::string& item)
{
    if (item == "HANG")
        QThread::sleep(3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(i > 1 ? " " : "") + argv[i];
    Log("start " + arguments);

    CDdeServer server;
    CDdeServer::Handlers handlers;
    handlers.accept = [](const std::string& topic) {
        Log("initiate " + topic);
        return topic != "REFUSE";
    };
    handlers.request = [&server](CDdeServer::Conversation conversation,
                                 const std::string& item) -> std::optional<std::string> {
        const std::string topic = server.TopicOf(conversation);
        Log("request " + topic + " " + item);
        HangIf(item);
        if (topic == "WWW_OpenURL" || topic == "WWW_Activate")
            return std::string("\x2A\0\0\0", 4);
        if (topic == "WWW_GetWindowInfo")
            return std::string(Environment("KIV_DDE_PEER_WINDOWINFO", ""));
        if (item.rfind("TEXT=", 0) == 0)
            return item.substr(5);
        if (item == "RAW")
            return std::string("\x01\x02\x03\x04\x05\x06");
        if (item == "EMPTY" || item == "HANG")
            return std::string();
        return std::nullopt;
    };
    handlers.advise = [](CDdeServer::Conversation, const std::string& item) {
        Log("advise " + item);
        HangIf(item);
        return item != "REFUSE";
    };
    handlers.poke = [](CDdeServer::Conversation, const std::string& item, const std::string& data) {
        Log("poke " + item + " " + data);
        HangIf(item);
        return item != "REFUSE";
    };
    handlers.execute = [&server](CDdeServer::Conversation self, const std::string& command) {
        std::istringstream words(command);
        std::string verb, item, text;
        unsigned status = 0, format = 0;
        words >> verb;
        if (verb == "quit") {
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
            return true;
        }
        if (verb == "send") {
            words >> item >> std::hex >> status >> std::dec >> format;
            std::getline(words >> std::ws, text);
        } else if (verb != "terminate") {
            return false;
        }
        for (const CDdeServer::Conversation other : server.Conversations()) {
            if (other == self)
                continue;
            if (verb == "terminate")
                server.Terminate(other);
            else
                server.Send(other, CDdeFrame{WM_DDE_DATA, static_cast<WORD>(status), static_cast<WORD>(format), item,
                                             text});
        }
        return true;
    };
    handlers.acknowledged = [](CDdeServer::Conversation, const CDdeFrame& ack) {
        Log("ack " + ack.item + " " + std::to_string(ack.status));
    };
    handlers.ended = [](CDdeServer::Conversation, const std::string& topic) { Log("ended " + topic); };
    if (!server.Register(Environment("KIV_DDE_PEER_SERVICE", "DDEPEER"), std::move(handlers)))
        return 1;
    Log("serving");
    return application.exec();
}
