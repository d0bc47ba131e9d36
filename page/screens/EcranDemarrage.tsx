export function EcranDemarrage() {
  return (
    <main className="dorven-demarrage">
      <img src="./medias/logos/logo-preparation-bac-hdr.svg" alt="" width={72} height={72} />
      <h1>DORVEN Préparation Bac Pro</h1>
      <p>Application hors ligne de préparation au baccalauréat.</p>
    </main>
  );
}
