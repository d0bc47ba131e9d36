// PBKDF2-HMAC-SHA-256 (RFC 8018 section 5.2, FIPS 180-4) for browsers without Web Crypto. The whole
// iteration loop runs here: a JavaScript loop calling into WebAssembly for every HMAC spends most of its
// time crossing the boundary. The caller drives the loop in slices so that the page keeps drawing frames.
// Built without a C library by construire.sh; the caller owns every buffer through `tampon`.

typedef unsigned int u32;
typedef unsigned long long u64;

#define TAILLE_TAMPON 4096

static unsigned char tampon_io[TAILLE_TAMPON];
static u32 etat_interne[8];
static u32 etat_externe[8];
static u32 u_courant[8];
static u32 t_cumul[8];

static const u32 K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

static const u32 H0[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#define ROTR(x, n) (((x) >> (n)) | ((x) << (32 - (n))))

static void compresser(u32 h[8], const u32 bloc[16]) {
    u32 w[64];
    for (int i = 0; i < 16; i++) w[i] = bloc[i];
#pragma clang loop unroll(full)
    for (int i = 16; i < 64; i++) {
        u32 s0 = ROTR(w[i - 15], 7) ^ ROTR(w[i - 15], 18) ^ (w[i - 15] >> 3);
        u32 s1 = ROTR(w[i - 2], 17) ^ ROTR(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    u32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
#pragma clang loop unroll(full)
    for (int i = 0; i < 64; i++) {
        u32 t1 = hh + (ROTR(e, 6) ^ ROTR(e, 11) ^ ROTR(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        u32 t2 = (ROTR(a, 2) ^ ROTR(a, 13) ^ ROTR(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        hh = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
}

static u32 lire_be(const unsigned char* p) {
    return ((u32)p[0] << 24) | ((u32)p[1] << 16) | ((u32)p[2] << 8) | (u32)p[3];
}

static void copier(u32* vers, const u32* depuis, int n) {
    for (int i = 0; i < n; i++) vers[i] = depuis[i];
}

// Finishes a hash whose state `h` has already absorbed `deja` bytes (a multiple of 64) with `n` more bytes.
static void finir(u32 h[8], u64 deja, const unsigned char* donnees, u32 n) {
    u32 bloc[16];
    unsigned char reste[128];
    u64 total = deja + n;
    while (n >= 64) {
        for (int i = 0; i < 16; i++) bloc[i] = lire_be(donnees + 4 * i);
        compresser(h, bloc);
        donnees += 64;
        n -= 64;
    }
    u32 longueur = n < 56 ? 64 : 128;
    for (u32 i = 0; i < longueur; i++) reste[i] = i < n ? donnees[i] : 0;
    reste[n] = 0x80;
    u64 bits = total * 8;
    for (int i = 0; i < 8; i++) reste[longueur - 1 - i] = (unsigned char)(bits >> (8 * i));
    for (u32 debut = 0; debut < longueur; debut += 64) {
        for (int i = 0; i < 16; i++) bloc[i] = lire_be(reste + debut + 4 * i);
        compresser(h, bloc);
    }
}

// HMAC of a 32-byte message given as words: the two compressions of every PBKDF2 round, padding precomputed.
static void hmac_mot32(const u32 message[8], u32 sortie[8]) {
    u32 bloc[16];
    u32 h[8];
    copier(h, etat_interne, 8);
    copier(bloc, message, 8);
    bloc[8] = 0x80000000u;
    for (int i = 9; i < 15; i++) bloc[i] = 0;
    bloc[15] = (64 + 32) * 8;
    compresser(h, bloc);
    copier(sortie, etat_externe, 8);
    copier(bloc, h, 8);
    compresser(sortie, bloc);
}

unsigned char* tampon(void) { return tampon_io; }

u32 taille_tampon(void) { return TAILLE_TAMPON; }

// The key (the secret) is the first `longueur` bytes of the buffer; RFC 2104 hashes a key longer than a block.
void preparer_cle(u32 longueur) {
    unsigned char cle[64];
    for (int i = 0; i < 64; i++) cle[i] = 0;
    if (longueur > 64) {
        u32 h[8];
        copier(h, H0, 8);
        finir(h, 0, tampon_io, longueur);
        for (int i = 0; i < 8; i++) {
            cle[4 * i] = (unsigned char)(h[i] >> 24);
            cle[4 * i + 1] = (unsigned char)(h[i] >> 16);
            cle[4 * i + 2] = (unsigned char)(h[i] >> 8);
            cle[4 * i + 3] = (unsigned char)h[i];
        }
    } else {
        for (u32 i = 0; i < longueur; i++) cle[i] = tampon_io[i];
    }
    u32 bloc[16];
    for (int i = 0; i < 16; i++) bloc[i] = lire_be(cle + 4 * i) ^ 0x36363636u;
    copier(etat_interne, H0, 8);
    compresser(etat_interne, bloc);
    for (int i = 0; i < 16; i++) bloc[i] = lire_be(cle + 4 * i) ^ 0x5c5c5c5cu;
    copier(etat_externe, H0, 8);
    compresser(etat_externe, bloc);
}

// U1 = HMAC(P, S || INT(i)): the buffer holds S || INT(i), `longueur` bytes in all.
void premier_tour(u32 longueur) {
    u32 h[8];
    copier(h, etat_interne, 8);
    finir(h, 64, tampon_io, longueur);
    unsigned char interne[32];
    for (int i = 0; i < 8; i++) {
        interne[4 * i] = (unsigned char)(h[i] >> 24);
        interne[4 * i + 1] = (unsigned char)(h[i] >> 16);
        interne[4 * i + 2] = (unsigned char)(h[i] >> 8);
        interne[4 * i + 3] = (unsigned char)h[i];
    }
    copier(u_courant, etat_externe, 8);
    finir(u_courant, 64, interne, 32);
    copier(t_cumul, u_courant, 8);
}

// The next `n` rounds: U_j = HMAC(P, U_{j-1}), T ^= U_j.
void tours_suivants(u32 n) {
    for (u32 j = 0; j < n; j++) {
        hmac_mot32(u_courant, u_courant);
        for (int i = 0; i < 8; i++) t_cumul[i] ^= u_courant[i];
    }
}

// T, big-endian, into the first 32 bytes of the buffer.
void resultat(void) {
    for (int i = 0; i < 8; i++) {
        tampon_io[4 * i] = (unsigned char)(t_cumul[i] >> 24);
        tampon_io[4 * i + 1] = (unsigned char)(t_cumul[i] >> 16);
        tampon_io[4 * i + 2] = (unsigned char)(t_cumul[i] >> 8);
        tampon_io[4 * i + 3] = (unsigned char)t_cumul[i];
    }
}

#ifdef __wasm_simd128__
// Four derivations at once, one per 32-bit lane of a 128-bit vector: the rounds of independent derivations
// (a first access hashes four secrets) share every instruction. Each lane is prepared by the scalar functions
// above and handed over with ranger_voie; an unused lane just computes something nobody reads.
#include <wasm_simd128.h>

typedef v128_t v;

static u32 voies_interne[8][4] __attribute__((aligned(16)));
static u32 voies_externe[8][4] __attribute__((aligned(16)));
static u32 voies_u[8][4] __attribute__((aligned(16)));
static u32 voies_t[8][4] __attribute__((aligned(16)));

#define VROTR(x, n) wasm_v128_or(wasm_u32x4_shr((x), (n)), wasm_i32x4_shl((x), 32 - (n)))

// One compression per lane of a 32-byte message after a 64-byte block (the HMAC pad): the padding words are
// constants, so once inlined the compiler folds them into the schedule and into K.
static inline __attribute__((always_inline)) void compresser4(v h[8], const v message[8]) {
    v w[64];
    for (int i = 0; i < 8; i++) w[i] = message[i];
    w[8] = wasm_i32x4_splat((int)0x80000000u);
    for (int i = 9; i < 15; i++) w[i] = wasm_i32x4_splat(0);
    w[15] = wasm_i32x4_splat((64 + 32) * 8);
#pragma clang loop unroll(full)
    for (int i = 16; i < 64; i++) {
        v s0 = wasm_v128_xor(wasm_v128_xor(VROTR(w[i - 15], 7), VROTR(w[i - 15], 18)),
                             wasm_u32x4_shr(w[i - 15], 3));
        v s1 = wasm_v128_xor(wasm_v128_xor(VROTR(w[i - 2], 17), VROTR(w[i - 2], 19)),
                             wasm_u32x4_shr(w[i - 2], 10));
        w[i] = wasm_i32x4_add(wasm_i32x4_add(w[i - 16], s0), wasm_i32x4_add(w[i - 7], s1));
    }
    v a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
#pragma clang loop unroll(full)
    for (int i = 0; i < 64; i++) {
        v sigma1 = wasm_v128_xor(wasm_v128_xor(VROTR(e, 6), VROTR(e, 11)), VROTR(e, 25));
        v ch = wasm_v128_bitselect(f, g, e);
        v t1 = wasm_i32x4_add(wasm_i32x4_add(hh, sigma1),
                              wasm_i32x4_add(ch, wasm_i32x4_add(wasm_i32x4_splat((int)K[i]), w[i])));
        v sigma0 = wasm_v128_xor(wasm_v128_xor(VROTR(a, 2), VROTR(a, 13)), VROTR(a, 22));
        v maj = wasm_v128_bitselect(b, a, wasm_v128_xor(a, c));
        v t2 = wasm_i32x4_add(sigma0, maj);
        hh = g;
        g = f;
        f = e;
        e = wasm_i32x4_add(d, t1);
        d = c;
        c = b;
        b = a;
        a = wasm_i32x4_add(t1, t2);
    }
    h[0] = wasm_i32x4_add(h[0], a);
    h[1] = wasm_i32x4_add(h[1], b);
    h[2] = wasm_i32x4_add(h[2], c);
    h[3] = wasm_i32x4_add(h[3], d);
    h[4] = wasm_i32x4_add(h[4], e);
    h[5] = wasm_i32x4_add(h[5], f);
    h[6] = wasm_i32x4_add(h[6], g);
    h[7] = wasm_i32x4_add(h[7], hh);
}

// The scalar derivation just prepared (pads and U1) becomes lane `voie`.
void ranger_voie(u32 voie) {
    for (int i = 0; i < 8; i++) {
        voies_interne[i][voie & 3] = etat_interne[i];
        voies_externe[i][voie & 3] = etat_externe[i];
        voies_u[i][voie & 3] = u_courant[i];
        voies_t[i][voie & 3] = t_cumul[i];
    }
}

// The next `n` rounds of the four lanes.
void tours_suivants_4(u32 n) {
    v interne[8], externe[8], u[8], t[8];
    for (int i = 0; i < 8; i++) {
        interne[i] = wasm_v128_load(voies_interne[i]);
        externe[i] = wasm_v128_load(voies_externe[i]);
        u[i] = wasm_v128_load(voies_u[i]);
        t[i] = wasm_v128_load(voies_t[i]);
    }
    for (u32 j = 0; j < n; j++) {
        v h[8];
        for (int i = 0; i < 8; i++) h[i] = interne[i];
        compresser4(h, u);
        for (int i = 0; i < 8; i++) u[i] = externe[i];
        compresser4(u, h);
        for (int i = 0; i < 8; i++) t[i] = wasm_v128_xor(t[i], u[i]);
    }
    for (int i = 0; i < 8; i++) {
        wasm_v128_store(voies_u[i], u[i]);
        wasm_v128_store(voies_t[i], t[i]);
    }
}

// Lane `voie`'s T, big-endian, into the first 32 bytes of the buffer.
void resultat_voie(u32 voie) {
    for (int i = 0; i < 8; i++) t_cumul[i] = voies_t[i][voie & 3];
    resultat();
}
#endif
