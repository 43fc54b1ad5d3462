# Writes the raw Ed25519 public key of the private key KEY as a C array initialiser to OUT.
execute_process(COMMAND ${OPENSSL} pkey -in ${KEY} -pubout -outform DER -out ${OUT}.der
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the signing key ${KEY}")
endif()
file(READ ${OUT}.der der HEX)
string(LENGTH "${der}" length)
if(NOT length EQUAL 88) # 12 bytes of DER header + 32 bytes of key
  message(FATAL_ERROR "${KEY} is not an Ed25519 key")
endif()
string(SUBSTRING "${der}" 24 64 raw)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${raw}")
file(WRITE ${OUT} "{${bytes}},\n")
file(REMOVE ${OUT}.der)
