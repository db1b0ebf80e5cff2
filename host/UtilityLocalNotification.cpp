/*
 * Hands notification requests unchanged to the current host bridge; dates and ids are not checked
 * here, so callers must keep to the ranges in the header.
 */
#include "host/UtilityLocalNotification.h"

#include "host/HostBridge.h"

void UtilityLocalNotification::pushLocalNotification(std::string_view text, int year, int month, int day, int hour,
                                                     int minute, int second, int repeatMs, int id) {
    HostBridge::current().pushLocalNotification(text, year, month, day, hour, minute, second, repeatMs, id);
}

void UtilityLocalNotification::unPushLocalNotification(int id) { HostBridge::current().unPushLocalNotification(id); }
