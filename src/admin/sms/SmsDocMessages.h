#pragma once

// The messages of documents (SMS): a new document whose type Message Settings > Document
// Messages names is followed, once it is stored, by its messages in the SMS queue, one per
// template listed for its type, to the customer's phone number; where one cannot be queued
// (the messaging system off, its database missing, the template gone, no phone number, the
// row refused) the user is told why, in words, and that the document itself was saved.

#include <QString>

class TDoc;

// Queues the messages of a document just stored; answers what was said (empty when every
// message was queued, or when its type has none).
QString QueueDocMessages(TDoc *Doc);

// Installs QueueDocMessages as the step after a new sales document's save.
void RegisterSmsDocMessages();
