// Built against deflect_services: an interface knows no backend behind it.
#include "platform/http/curl_http_client.h"
