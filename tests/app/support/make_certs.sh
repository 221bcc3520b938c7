#!/bin/sh
# Makes throwaway TLS certificates for the local test server.
#
# Usage: make_certs.sh DIR
#
# Writes into DIR (created when missing) each certificate as NAME.pem and its key as NAME.key,
# PEM files with 2048-bit RSA keys:
#   ca           a certificate authority that exists only for the tests; a client trusts it
#                with CURL_CA_BUNDLE=DIR/ca.pem
#   localhost    for DNS:localhost and IP:127.0.0.1, signed by ca: the one that is accepted
#   expired      the same names, signed by ca, but valid only on 1 January 2020
#   wrong-host   signed by ca, but for DNS:wrong-host.invalid only
#   self-signed  for DNS:localhost and IP:127.0.0.1, signed by its own key instead of ca
# Needs openssl 1.1.1 or later and a POSIX shell; the machine's openssl.cnf is not read.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
out=$1
mkdir -p "$out"
work=$(mktemp -d "$out/.make-certs.XXXXXX")
trap 'rm -rf "$work"' EXIT

localhost_names="DNS:localhost,IP:127.0.0.1"

cat >"$work/openssl.cnf" <<CNF
[req]
distinguished_name = dn
prompt = no
[dn]
[ca_ext]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
[ca]
default_ca = throwaway
[throwaway]
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = sha256
policy = any_name
unique_subject = no
copy_extensions = copy
[any_name]
commonName = supplied
CNF
: >"$work/index.txt"
openssl rand -hex 8 >"$work/serial"

# RSA rather than EC: wine's certificate checks reject an ECDSA signature now and then (one
# whose r or s is shorter than the curve's size), which made the tests under wine flaky.
new_key() {
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$out/$1.key" 2>/dev/null
}

# self_signed NAME COMMON_NAME EXTENSION_SECTION [OPENSSL_REQ_OPTION...]
self_signed() {
    name=$1 common_name=$2 section=$3
    shift 3
    new_key "$name"
    openssl req -config "$work/openssl.cnf" -new -x509 -days 3650 -key "$out/$name.key" \
        -subj "/CN=$common_name" -extensions "$section" -out "$out/$name.pem" "$@"
}

# signed_by_ca NAME COMMON_NAME SUBJECT_ALT_NAMES OPENSSL_CA_VALIDITY_OPTION...
signed_by_ca() {
    name=$1 common_name=$2 alt_names=$3
    shift 3
    new_key "$name"
    openssl req -config "$work/openssl.cnf" -new -key "$out/$name.key" -subj "/CN=$common_name" \
        -addext "subjectAltName=$alt_names" -out "$work/$name.csr"
    openssl ca -batch -notext -config "$work/openssl.cnf" -extensions server_ext \
        -cert "$out/ca.pem" -keyfile "$out/ca.key" -in "$work/$name.csr" -out "$out/$name.pem" \
        "$@" 2>"$work/ca.log" || {
        cat "$work/ca.log" >&2
        exit 1
    }
}

self_signed ca "clip2md test CA" ca_ext
signed_by_ca localhost localhost "$localhost_names" -days 3650
signed_by_ca expired localhost "$localhost_names" -startdate 20200101000000Z -enddate 20200102000000Z
signed_by_ca wrong-host wrong-host.invalid DNS:wrong-host.invalid -days 3650
self_signed self-signed localhost server_ext -addext "subjectAltName=$localhost_names"
