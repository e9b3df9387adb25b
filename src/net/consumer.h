#pragma once

// What callers of the server communication need: the client-service request
// with its record set and error window, the rights tests, the transport.

#include "core/session.h"
#include "net/errorhandle.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/http/httpclient.h"
