target_sources(brivora_platform PRIVATE
  net/HostResolution.cpp net/HostResolution.h
  net/IoQueue.cpp net/IoQueue.h
  net/NetTexts.cpp net/NetTexts.h
  net/SocketConnector.cpp net/SocketConnector.h
  net/StreamConnection.h
  net/TlsSession.cpp net/TlsSession.h
)
target_link_libraries(brivora_platform PRIVATE OpenSSL::SSL OpenSSL::Crypto)
