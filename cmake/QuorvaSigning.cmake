# The keys of signed packages. Every installer, state package and update package carries an
# Ed25519 signature; the program and the outside programs trust the public keys compiled in.
#
# QV_RELEASE_SIGNING_KEY names the PEM file of the release key (kept outside the source tree).
# Without it the build makes a key of its own in the build tree, signs the reference packages
# with it and trusts only that one: such a build accepts nothing a release key signed, and a
# release build nothing a build key signed.
#
# QV_TEST_CA_HOOK lets a test build trust one more certificate authority, named by the
# environment variable QUORVA_TEST_CA (the test services' own CA). A build without it trusts
# the system's authorities only, whatever the environment or settings files say.
set(QV_RELEASE_SIGNING_KEY "" CACHE FILEPATH "PEM file of the Ed25519 release signing key")
option(QV_TEST_CA_HOOK "Trust the CA named by QUORVA_TEST_CA (test builds only)" OFF)

find_package(OpenSSL REQUIRED)
find_program(QV_OPENSSL openssl REQUIRED)

set(QV_KEY_DIR ${CMAKE_BINARY_DIR}/keys)
if(QV_RELEASE_SIGNING_KEY)
  set(QV_SIGNING_KEY ${QV_RELEASE_SIGNING_KEY})
  set(key_rule "")
else()
  set(QV_SIGNING_KEY ${QV_KEY_DIR}/build-signing-key.pem)
  set(key_rule COMMAND ${QV_OPENSSL} genpkey -algorithm ed25519 -out ${QV_SIGNING_KEY})
endif()
set(QV_TRUSTED_KEYS_INC ${QV_KEY_DIR}/trustedkeys.inc)
add_custom_command(
  OUTPUT ${QV_TRUSTED_KEYS_INC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_KEY_DIR}
  ${key_rule}
  COMMAND ${CMAKE_COMMAND} -DOPENSSL=${QV_OPENSSL} -DKEY=${QV_SIGNING_KEY}
          -DOUT=${QV_TRUSTED_KEYS_INC} -P ${PROJECT_SOURCE_DIR}/cmake/trustedkeys.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/trustedkeys.cmake
  COMMENT "Making the package signing key's public half" VERBATIM)
add_custom_target(qv_signing_keys DEPENDS ${QV_TRUSTED_KEYS_INC})
