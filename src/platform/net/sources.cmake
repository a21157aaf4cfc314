target_sources(brivora_platform PRIVATE
  net/posix/HostResolution.cpp net/posix/HostResolution.h
  net/IoQueue.cpp net/IoQueue.h
  net/posix/NetTexts.cpp net/posix/NetTexts.h
  net/posix/SocketConnector.cpp net/posix/SocketConnector.h
  net/StreamConnection.h
  net/posix/TlsSession.cpp net/posix/TlsSession.h
)
target_link_libraries(brivora_platform PRIVATE OpenSSL::SSL OpenSSL::Crypto)
