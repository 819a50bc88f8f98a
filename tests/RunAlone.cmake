# Room tests that measure how long a real server leaves its players waiting while it is attacked. Beside a dozen other
# test programs the server's threads wait for cores and its sockets overflow, which would be measured instead, so
# each runs with the machine to itself.
foreach(test IN ITEMS
        "RoomFlood.StrangersHoldingEverySlotMakeRoomForANewcomerAndLeaveWithoutHoldingUpThePlayers"
        "RoomFlood.StrangersAnnouncingHugePacketsCostTheServerNothingAndPlayersKeepBeingServed"
        "RoomFlood.HandshakesLeftUnfinishedFromManyAddressesMakeWayForANewcomer"
        "RoomFlood.AFloodOfHandshakesFromForgedAddressesLetsPlayersOnSlowLinesIn"
        "RoomGuardTest.ACrowdWritingAsFastAsItMayIsShedBeforeThePlayersInOtherRooms"
        "RoomGuardTest.TheRoomIsSentAPlayersStatesAtAGamesPaceAtMost"
        "RoomLobbyTest.AWatcherOnASlowLineGetsTheListAtItsPaceAndStays"
        "RoomBacklog.APlayerWhoStopsAcknowledgingIsDroppedOnceItsRoomHasSaidItsShare"
        "Datagrams/RoomStates.ReachAPlayerAsDatagramsThatEachReadAloneWhateverTheirSize/0"
        "Datagrams/RoomStates.ReachAPlayerAsDatagramsThatEachReadAloneWhateverTheirSize/1")
  set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
endforeach()
