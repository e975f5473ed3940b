// The mbedtls build of the browser build: only what platform/Crypto uses
// (AES-256-CBC with PKCS#7 padding, MD5, PBKDF2 with HMAC-SHA1).
#pragma once

#define MBEDTLS_CIPHER_MODE_CBC
#define MBEDTLS_CIPHER_PADDING_PKCS7

#define MBEDTLS_AES_C
#define MBEDTLS_CIPHER_C
#define MBEDTLS_MD_C
#define MBEDTLS_MD5_C
#define MBEDTLS_PKCS5_C
#define MBEDTLS_SHA1_C

#include "mbedtls/check_config.h"
