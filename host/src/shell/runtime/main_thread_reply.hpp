#pragma once
// The registry's reply port over a page's pending message reply: answered from any thread, delivered on the
// main thread, where WebKit may be touched.

#include "commands/reply.hpp"
#include "shell/runtime/message_reply.hpp"

namespace ombrel::shell {

// On the main thread, as the message arrives.
Reply main_thread_reply(MessageReply reply);

}  // namespace ombrel::shell
